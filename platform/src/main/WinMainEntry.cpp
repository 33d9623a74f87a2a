// The program's main: hands the process to the platform layer, which calls the program's WinMain.
#include "platform/PlatformApplication.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main(int argc, char** argv) { return PlatformRunWinMain(argc, argv, &WinMain); }
