// Leak-check settings of test programs built under the address sanitizer (tools/sanitize.sh): the
// Qt application object of the test main keeps memory that the system's Qt libraries never free.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libQt5Core\nleak:libQt5Gui\nleak:libQt5Widgets\nleak:libqoffscreen\nleak:libfontconfig\n";
}
