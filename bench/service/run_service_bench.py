#!/usr/bin/env python3
"""Measures VentaloSrv idling (counting usage time) beside two baselines, a
do-nothing service and the same with one idle thread (what the worker thread
costs by itself), all run by Wine's service control manager in a prefix of
their own.

Phase 1, untraced: CPU time (the kernel's per-thread run time) and peak
resident memory of each service process over the window.
Phase 2, with the wineserver tracing every request: how often the service's
threads start a timed wait (its wake-ups) and how many registry values it
writes, per minute.

Usage: run_service_bench.py --service VentaloSrv.exe --baseline BaselineSrv.exe
                            --work-dir DIR --winerun scripts/winerun [--seconds 130]
"""

import argparse
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import time

INSTALL_DIR = r"C:\Program Files\Ventalo Bench" + "\\"
KEY = r"HKLM\Software\Norvik\Norvik Ventalo"
SETTLE_SECONDS = 5


class Prefix:
    def __init__(self, path, wine):
        self.path = path
        self.wine = wine  # the project's Wine command with the architecture's loader
        self.env = dict(os.environ, WINEPREFIX=path, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.keeper = None

    def run(self, *args):
        return subprocess.run([*self.wine, *args], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout

    def ensure(self):
        if not os.path.isdir(self.path):
            print(f"creating Wine prefix {self.path} ...", flush=True)
            subprocess.run([*self.wine, "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.kill()

    def open_session(self):
        # Wine ends a prefix's services once its last ordinary program has
        # ended; a console waiting for input keeps the session open.
        self.keeper = subprocess.Popen("sleep 100000 | " + " ".join(map(shlex.quote, self.wine)) + " cmd", shell=True, env=self.env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        time.sleep(1)

    def kill(self):
        subprocess.run([*self.wine, "wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self.keeper:
            os.killpg(self.keeper.pid, 9)
            self.keeper.wait()
            self.keeper = None
        time.sleep(1)

    def unix_path(self, windows_path):
        return subprocess.run([*self.wine, "winepath", "-u", windows_path], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout.strip()


def is_64bit(exe):
    with open(exe, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<H", data, pe + 4)[0] == 0x8664


def find_process(exe_name, arguments, prefix_path):
    """The Unix process running exe_name with the given arguments in the
    given Wine prefix (other prefixes on the machine may run the same
    program)."""
    wanted = f"WINEPREFIX={prefix_path}".encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmdline = f.read().decode(errors="replace")
            with open(f"/proc/{pid}/environ", "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        argv = [a for a in cmdline.split("\0") if a]
        if argv and argv[0].endswith(exe_name) and argv[1:] == arguments and wanted in environ:
            return int(pid)
    return None


def sample(pid):
    """CPU nanoseconds over all threads, peak and current resident kB,
    voluntary context switches."""
    cpu = switches = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
        except OSError:
            pass
    status = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            status[key] = value.strip()
    return {"cpu_ns": cpu, "hwm_kb": int(status["VmHWM"].split()[0]), "rss_kb": int(status["VmRSS"].split()[0]),
            "switches": switches, "threads": int(status["Threads"])}


class Bench:
    def __init__(self, args):
        self.args = args
        arch = "x86_64" if is_64bit(args.service) else "i686"
        self.prefix = Prefix(os.path.join(os.path.abspath(args.work_dir), "prefix"), [args.winerun, arch])
        self.reg_view = "/reg:64" if is_64bit(args.service) else "/reg:32"
        # Service name: (program, arguments).
        self.services = {"VentaloService": (os.path.basename(args.service), []),
                         "VentaloBaseline": (os.path.basename(args.baseline), []),
                         "VentaloBaselineWorker": (os.path.basename(args.baseline), ["-worker"])}

    def reg_add(self, name, kind, value):
        self.prefix.run("reg", "add", KEY, "/v", name, "/t", kind, "/d", value, "/f", self.reg_view)

    def reg_dword(self, name):
        out = self.prefix.run("reg", "query", KEY, "/v", name, self.reg_view)
        m = re.search(r"REG_DWORD\s+0x([0-9a-fA-F]+)", out)
        return int(m.group(1), 16) if m else None

    def install(self):
        target = self.prefix.unix_path(INSTALL_DIR)
        os.makedirs(target, exist_ok=True)
        shutil.copy(self.args.service, target)
        shutil.copy(self.args.baseline, target)
        # What the product's setup writes; reminders off, so nothing but the
        # clock runs.
        self.reg_add("InstalledDir", "REG_SZ", INSTALL_DIR)
        for name, value in (("RemindingHours", "1500"), ("RemindingMinutes", "0"), ("DeferredHours", "5"),
                            ("DeferredMinutes", "0"), ("AllowReminding", "0")):
            self.reg_add(name, "REG_DWORD", value)

    def start_services(self):
        pids = {}
        for service, (exe, arguments) in self.services.items():
            self.prefix.run("sc", "create", service, "binPath=", " ".join([f'"{INSTALL_DIR}{exe}"', *arguments]))
            self.prefix.run("sc", "start", service)
        deadline = time.time() + 20
        while time.time() < deadline and len(pids) < len(self.services):
            for service, (exe, arguments) in self.services.items():
                pid = find_process(exe, arguments, self.prefix.path)
                if pid:
                    pids[service] = pid
            time.sleep(0.2)
        if len(pids) < len(self.services):
            sys.exit("the services did not start")
        time.sleep(SETTLE_SECONDS)
        return pids

    def stop_services(self):
        for service in self.services:
            self.prefix.run("sc", "stop", service)
            self.prefix.run("sc", "delete", service)

    def measure_resources(self):
        self.prefix.open_session()
        pids = self.start_services()
        before = {s: sample(p) for s, p in pids.items()}
        minutes_before = self.reg_dword("PassedMinutes")
        time.sleep(self.args.seconds)
        after = {s: sample(p) for s, p in pids.items()}
        minutes_after = self.reg_dword("PassedMinutes")
        self.stop_services()
        self.prefix.kill()
        result = {}
        for s in self.services:
            result[s] = {"cpu_ms": (after[s]["cpu_ns"] - before[s]["cpu_ns"]) / 1e6,
                         "hwm_kb": after[s]["hwm_kb"], "rss_kb": after[s]["rss_kb"],
                         "switches": after[s]["switches"] - before[s]["switches"],
                         "threads": after[s]["threads"]}
        return result, (minutes_before, minutes_after)

    def measure_requests(self):
        trace_path = os.path.join(self.args.work_dir, "wineserver-trace.log")
        with open(trace_path, "w") as trace:
            server = subprocess.Popen([*self.prefix.wine, "wineserver", "-f", "-d1"], env=self.prefix.env, stdout=subprocess.DEVNULL,
                                      stderr=trace)
        time.sleep(1)
        self.prefix.open_session()
        pids = self.start_services()
        start = os.path.getsize(trace_path)
        time.sleep(self.args.seconds)
        end = os.path.getsize(trace_path)
        tasks = {s: {int(t) for t in os.listdir(f"/proc/{p}/task")} for s, p in pids.items()}
        self.stop_services()
        self.prefix.kill()
        server.wait(timeout=30)
        with open(trace_path, errors="replace") as f:
            text = f.read()
        # Windows thread id (the trace's line prefix) to Unix thread id.
        unix_tid = {}
        for m in re.finditer(r"^([0-9a-f]{4,8}): init_(?:first_)?thread\(.*?unix_tid=(\d+)", text, re.M):
            unix_tid[m.group(1)] = int(m.group(2))
        window = text[start:end]
        result = {}
        for service in pids:
            threads = {w for w, u in unix_tid.items() if u in tasks[service]}
            waits = writes = requests = 0
            written = {}
            for m in re.finditer(r"^([0-9a-f]{4,8}): (\w+)\((.*)$", window, re.M):
                # Replies ("name() = status { ... }") follow each request.
                if m.group(1) not in threads or m.group(3).startswith(") ="):
                    continue
                requests += 1
                if m.group(2) == "select" and "timeout=+" in m.group(3):
                    waits += 1
                elif m.group(2) == "set_key_value":
                    writes += 1
                    name = re.search(r'name=L"([^"]*)"', m.group(3))
                    written[name.group(1) if name else "?"] = written.get(name.group(1) if name else "?", 0) + 1
            result[service] = {"waits": waits, "writes": writes, "requests": requests, "written": written}
        if not os.environ.get("VENTALO_KEEP_TRACE"):
            os.remove(trace_path)
        return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--winerun", required=True, help="scripts/winerun of the project")
    parser.add_argument("--seconds", type=int, default=130)
    args = parser.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)

    bench = Bench(args)
    bench.prefix.ensure()
    bench.install()
    window_min = args.seconds / 60.0
    print(f"phase 1: resources over {args.seconds} s of idle counting ...", flush=True)
    res, minutes = bench.measure_resources()
    print(f"phase 2: wineserver requests over {args.seconds} s ...", flush=True)
    req = bench.measure_requests()

    s, b, t = res["VentaloService"], res["VentaloBaseline"], res["VentaloBaselineWorker"]
    rs = req["VentaloService"]

    def ratio(x, y):
        return f"{x / y:.3f}" if y else "-"

    print()
    print(f"{'':34}{'VentaloSrv':>12}{'baseline':>12}{'ratio':>8}{'+ a thread':>12}{'ratio':>8}")
    rows = [
        ("CPU time in the window (ms)", "cpu_ms", 1, "{:.2f}", res),
        ("peak resident memory (kB)", "hwm_kb", 1, "{:.0f}", res),
        ("threads", "threads", 1, "{:.0f}", res),
        ("resident memory at the end (kB)", "rss_kb", 1, "{:.0f}", res),
        ("voluntary context switches / min", "switches", window_min, "{:.1f}", res),
        ("timed waits started / min", "waits", window_min, "{:.2f}", req),
        ("registry values written / min", "writes", window_min, "{:.2f}", req),
        ("wineserver requests / min", "requests", window_min, "{:.1f}", req),
    ]
    for label, key, per, fmt, table in rows:
        x, y, z = (table[name][key] / per for name in ("VentaloService", "VentaloBaseline", "VentaloBaselineWorker"))
        print(f"{label:34}{fmt.format(x):>12}{fmt.format(y):>12}{ratio(x, y):>8}{fmt.format(z):>12}{ratio(x, z):>8}")
    print(f"{'executable size (bytes, stripped)':34}{os.path.getsize(args.service):>14}"
          f"{os.path.getsize(args.baseline):>14}")
    print()
    print(f"values written: {rs['written']}")
    print(f"PassedMinutes during phase 1: {minutes[0]} -> {minutes[1]}")
    cpu_extra = s["cpu_ms"] - b["cpu_ms"]
    print(f"CPU beyond the baseline: {cpu_extra:.2f} ms in {args.seconds} s "
          f"({100.0 * cpu_extra / (args.seconds * 1000):.4f} % of one core)")
    print(f"goals: peak memory within 5 % of the baseline: {'yes' if s['hwm_kb'] <= 1.05 * b['hwm_kb'] else 'NO'}"
          f" (of the baseline with a thread: {'yes' if s['hwm_kb'] <= 1.05 * t['hwm_kb'] else 'NO'}); "
          f"size at most 200 KB: {'yes' if os.path.getsize(args.service) <= 200 * 1024 else 'NO'}")


if __name__ == "__main__":
    main()
