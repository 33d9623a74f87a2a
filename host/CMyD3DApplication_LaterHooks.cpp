// CMyD3DApplication: operations and state of later host steps that the frame, input and rooms call; they do
// nothing yet.
#include "host/HostApplication.h"

bool g_bRecording = false;

void CMyD3DApplication::SlaveDataExchange(const char*) {}

void CMyD3DApplication::MasterDataExchange(const char*) {}

void CMyD3DApplication::RecordDataExchange(const char*) {}

void ScreenUpdateScreens(CERCScreen*, int, bool) {}

void ScreenOnMouseMove(CERCScreen*, const char*, float, float, int) {}

void ScreenOnClick(CERCScreen*, const char*, float, float, bool) {}

void ScreenSendPendingButtonEvents(CERCScreen*) {}

void ScreenDelete(CERCScreen*) {}
