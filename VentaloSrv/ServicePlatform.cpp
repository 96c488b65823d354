#include "ServicePlatform.h"

const ServicePlatform g_systemPlatform = {
    GetSystemTime,
    WTSGetActiveConsoleSessionId,
    WTSQuerySessionInformationW,
    WTSFreeMemory,
    WTSQueryUserToken,
    CreateProcessAsUserW,
    RegisterServiceCtrlHandlerExW,
    SetServiceStatus,
};

ServicePlatform g_platform = g_systemPlatform;
