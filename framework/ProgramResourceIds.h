// Ids of the program's own resources, of its menu and accelerator commands and of the controls of its dialog.
#pragma once

// Resources of the program.
#define IDI_MAIN_ICON 101
#define IDR_MAIN_ACCEL 113
#define IDR_MENU 141
#define IDD_SELECTDEVICE 144

// Commands of the menu and the accelerator table.
#define IDM_CHANGEDEVICE 40002
#define IDM_TOGGLEFULLSCREEN 40003
#define IDM_EXIT 40006
#define IDM_CONFIGINPUT 40011

// Controls of the device settings dialog.
#define IDC_DEVICE_COMBO 1000
#define IDC_ADAPTER_COMBO 1002
#define IDC_ADAPTERFORMAT_COMBO 1003
#define IDC_RESOLUTION_COMBO 1004
#define IDC_MULTISAMPLE_COMBO 1005
#define IDC_REFRESHRATE_COMBO 1006
#define IDC_BACKBUFFERFORMAT_COMBO 1007
#define IDC_DEPTHSTENCILBUFFERFORMAT_COMBO 1008
#define IDC_VERTEXPROCESSING_COMBO 1009
#define IDC_PRESENTINTERVAL_COMBO 1010
#define IDC_MULTISAMPLE_QUALITY_COMBO 1011
#define IDC_WINDOW 1016
#define IDC_FULLSCREEN 1018
