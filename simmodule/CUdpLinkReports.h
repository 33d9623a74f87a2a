// CUdpLinkReports: problems of the integration link, each written to the debugger output once.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

// The link's threads report problems that repeat with every datagram (an address that does not
// parse, a socket option the system refuses) here; each key is reported once, so the debugger
// output is not flooded and no thread stops.
class CUdpLinkReports {
 public:
  // Writes szText to the debugger output unless sKey was reported before.
  void ReportOnce(const std::string& sKey, const std::string& sText);
  // The texts reported so far, in order.
  std::vector<std::string> Reports() const;

 private:
  mutable std::mutex m_mutex;
  std::set<std::string> m_setKeys;
  std::vector<std::string> m_vecTexts;
};
