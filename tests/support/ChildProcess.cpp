// CChildProcess: a program the test starts, talks to through its standard input and output, and waits for.
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// If either pipe fails, the constructor returns with m_pid still -1, so Started() is false and
// every other method does nothing.
CChildProcess::CChildProcess(const std::string& sProgram, const std::vector<std::string>& arguments,
                             const std::string& sDir) {
  int aiToChild[2], aiFromChild[2];
  if (pipe(aiToChild) != 0) return;
  if (pipe(aiFromChild) != 0) {
    close(aiToChild[0]);
    close(aiToChild[1]);
    return;
  }
  // argv points into sProgram and arguments, which stay alive until execv has copied them.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(sProgram.c_str()));
  for (const std::string& s : arguments) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);

  m_pid = fork();
  if (m_pid == 0) {
    // In the child, the pipe ends become standard input and output and all four originals are
    // closed, so the child sees the end of its input once the test closes its write end.
    dup2(aiToChild[0], STDIN_FILENO);
    dup2(aiFromChild[1], STDOUT_FILENO);
    close(aiToChild[0]);
    close(aiToChild[1]);
    close(aiFromChild[0]);
    close(aiFromChild[1]);
    signal(SIGPIPE, SIG_DFL);  // the program gets the usual disposition, not the test's
    // The child exits with 126 when the folder cannot be entered and 127 when the program cannot
    // be run, and Wait returns these codes.
    if (!sDir.empty() && chdir(sDir.c_str()) != 0) _exit(126);
    execv(sProgram.c_str(), argv.data());
    _exit(127);
  }
  // A line written to a program that has ended fails (and is dropped) instead of ending the test.
  signal(SIGPIPE, SIG_IGN);
  // The parent closes the child's ends, so ReadLine sees EOF once the child has ended.
  close(aiToChild[0]);
  close(aiFromChild[1]);
  m_iInput = aiToChild[1];
  m_pOutput = fdopen(aiFromChild[0], "r");
}

// The input is closed first, so the child can see the end of its input; Wait then gives it up to
// 10 s before killing it.
CChildProcess::~CChildProcess() {
  if (m_iInput >= 0) close(m_iInput);
  if (m_pOutput) fclose(m_pOutput);
  if (m_pid > 0) Wait(10);
}

void CChildProcess::WriteLine(const std::string& sLine) {
  std::string s = sLine + "\n";
  // After one failed write the input is closed, and later lines are skipped.
  if (m_iInput >= 0 && write(m_iInput, s.data(), s.size()) < 0) {
    close(m_iInput);
    m_iInput = -1;
  }
}

std::string CChildProcess::ReadLine() {
  std::string sLine;
  if (!m_pOutput) return sLine;
  // Reads one character at a time up to a newline or EOF; a last line with no line end is still
  // returned.
  for (int c; (c = std::fgetc(m_pOutput)) != EOF && c != '\n';) sLine += static_cast<char>(c);
  return sLine;
}

void CChildProcess::Signal(int iSignal) {
  if (m_pid > 0) kill(m_pid, iSignal);
}

int CChildProcess::Wait(int iSeconds) {
  if (m_pid <= 0) return -1;
  int iStatus = 0;
  // Checks 20 times a second, so Wait(10) makes at most 200 checks 50 ms apart.
  for (int i = 0; i < iSeconds * 20; ++i) {
    pid_t done = waitpid(m_pid, &iStatus, WNOHANG);
    if (done == m_pid) {
      m_pid = -1;
      if (WIFSIGNALED(iStatus)) m_iEndSignal = WTERMSIG(iStatus);
      return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }
    usleep(50000);
  }
  // When time runs out, SIGKILL is sent and a blocking waitpid reaps the child; m_iEndSignal is
  // left unchanged.
  kill(m_pid, SIGKILL);
  waitpid(m_pid, &iStatus, 0);
  m_pid = -1;
  return -1;
}
