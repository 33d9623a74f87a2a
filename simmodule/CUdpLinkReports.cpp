// CUdpLinkReports: problems of the integration link, each written to the debugger output once.
#include "simmodule/CUdpLinkReports.h"

#include "platform/Windows.h"

void CUdpLinkReports::ReportOnce(const std::string& sKey, const std::string& sText) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_setKeys.insert(sKey).second) return;
    m_vecTexts.push_back(sText);
  }
  OutputDebugStringA(("Integration link: " + sText + "\n").c_str());
}

std::vector<std::string> CUdpLinkReports::Reports() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_vecTexts;
}
