// CChildProcess: a program the test starts, talks to through its standard input and output, and waits for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CChildProcess {
 public:
  // Starts sProgram with the arguments in sDir (empty: the current folder), its input and
  // output connected to the test.
  CChildProcess(const std::string& sProgram, const std::vector<std::string>& arguments = {},
                const std::string& sDir = "");
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  bool Started() const { return m_pid > 0; }
  void WriteLine(const std::string& sLine);
  // The next line of its output (without the line end); empty at its end.
  std::string ReadLine();
  // Waits at most iSeconds for it to end; its exit code, or -1 when it did not end in time (it
  // is then stopped) or did not exit normally.
  int Wait(int iSeconds);
  // Sends it a signal, such as SIGTERM.
  void Signal(int iSignal);
  // The signal that ended it, as Wait found it; 0 when it exited, or was stopped for its time.
  int EndSignal() const { return m_iEndSignal; }

 private:
  pid_t m_pid = -1;
  int m_iInput = -1;
  FILE* m_pOutput = nullptr;
  int m_iEndSignal = 0;
};
