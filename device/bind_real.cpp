// The product: the device link talks to the card's kernel driver.
#include "device/device_api.h"

void BindProgramDevice() { BindDeviceApi(SystemDeviceApi()); }
