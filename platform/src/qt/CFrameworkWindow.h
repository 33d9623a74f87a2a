// CFrameworkWindow: the Qt window of an HWND, OpenGL-capable, turning its desktop events into window
// messages.
#pragma once

#include <QTimer>
#include <QWindow>

#include "platform/Win32Window.h"

namespace TolvekPlatform {

class CFrameworkWindow : public QWindow {
 public:
  CFrameworkWindow(HWND hWnd, QWindow* pParent);

  HWND Handle() const { return m_hWnd; }

  // Reports the client size, position and window state to the window procedure when they
  // changed since the last report: sent at once (bSendNow, as after SetWindowPos) or
  // delivered by the message loop (a change made on the desktop).
  void ReportGeometry(bool bSendNow);

 protected:
  bool event(QEvent* pEvent) override;
  void exposeEvent(QExposeEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;
  void moveEvent(QMoveEvent* pEvent) override;
  void focusInEvent(QFocusEvent* pEvent) override;
  void focusOutEvent(QFocusEvent* pEvent) override;
  void mousePressEvent(QMouseEvent* pEvent) override;
  void mouseReleaseEvent(QMouseEvent* pEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
  void mouseMoveEvent(QMouseEvent* pEvent) override;
  void wheelEvent(QWheelEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;
  void keyReleaseEvent(QKeyEvent* pEvent) override;

 private:
  void Deliver(UINT uMsg, WPARAM wParam, LPARAM lParam, bool bSendNow);
  void PostMouse(UINT uMsg, const QMouseEvent& event, WPARAM extra = 0);
  void PostKey(QKeyEvent& event, bool bDown);

  HWND m_hWnd;
  // A resize made on the desktop is framed by WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, the
  // latter once the size has stopped changing.
  QTimer m_sizeMoveEnd;
  bool m_bInSizeMove = false;
};

}  // namespace TolvekPlatform
