// MenuBarLayout: where the buttons of the menu bar and the pieces of the About panel sit on monitor 0.
#include "host/MenuBarLayout.h"

#include <algorithm>

#include "host/HostApplication.h"

int g_iUIScale = 1;

namespace {

// A button of the bar in the sheet: its look's origin and size in the ordinary form and in the
// 30 x 30 mode (width 0: no such form), and its callback.
struct SBarButtonKind {
  int iId;
  int iSrcX, iSrcY, iWidth, iHeight;
  int iSrc30X, iSrc30Y, iWidth30, iHeight30;
  PFN_SPRITEBUTTON_CALLBACK pfnCallback;
};

const SBarButtonKind kBarButtons[] = {
    {MENUBUTTON_MAP_WINDOW, 92, 156, 23, 23, 1700, 120, 50, 30, OnMapButton},
    {MENUBUTTON_IAS, 184, 156, 23, 23, 1700, 90, 50, 30, OnIASButton},
    {MENUBUTTON_FAULTS, 276, 156, 23, 23, 0, 0, 0, 0, OnFaultsButton},
    {MENUBUTTON_ZOOM_OUT, 932, 156, 23, 23, 0, 0, 0, 0, OnZoomOutButton},
    {MENUBUTTON_MONITORING, 932, 180, 23, 23, 0, 0, 0, 0, OnMonitoringButton},
    {MENUBUTTON_WORK_POINT, 932, 203, 23, 23, 0, 0, 0, 0, OnEWorkPointButton},
    {MENUBUTTON_TECH_DOCS, 932, 228, 23, 23, 0, 0, 0, 0, OnTechDocButton},
    {MENUBUTTON_PAUSE, 932, 252, 23, 23, 1820, 0, 30, 30, OnPauseButton},
    {MENUBUTTON_BACK, 932, 156, 23, 23, 1860, 0, 30, 30, OnBackButton},
    {MENUBUTTON_CUSTOM1, 328, 179, 82, 26, 0, 0, 0, 0, OnCustom1Button},
    {MENUBUTTON_CUSTOM2, 328, 205, 82, 26, 0, 0, 0, 0, OnCustom2Button},
    {MENUBUTTON_CUSTOM3, 328, 231, 82, 26, 0, 0, 0, 0, OnCustom3Button},
    {MENUBUTTON_CUSTOM9, 328, 127, 82, 26, 0, 0, 0, 0, OnCustom9Button},
    {MENUBUTTON_STATUS, 328, 153, 82, 26, 0, 0, 0, 0, OnStatusButton},
    {MENUBUTTON_RECORDS, 0, 231, 82, 26, 0, 0, 0, 0, OnRecordsButton},
    {MENUBUTTON_EXIT, 0, 179, 82, 26, 1700, 150, 80, 30, OnExitButton},
};

const SBarButtonKind& KindOf(int iId) {
  for (const SBarButtonKind& kind : kBarButtons)
    if (kind.iId == iId) return kind;
  return kBarButtons[0];  // every id the layout adds is in the table
}

// Adds the buttons of one arrangement: a column at the right edge counted by k from 1, or a row
// along the bottom edge.
class CBarBuilder {
 public:
  CBarBuilder(const CHostConfig& c, int ox, int oy)
      : m_ox(ox), m_oy(oy), m_xo(c.iZoomOutBtXOffset), m_yo(c.iZoomOutBtYOffset) {}

  // The next place of the column; b30 the button's 30 x 30-mode form.
  void Column(int iId, bool b30 = false) {
    const SBarButtonKind& kind = KindOf(iId);
    const int w = b30 ? kind.iWidth30 : kind.iWidth;
    int x;
    if (b30)
      x = m_ox + m_xo + (w == 50 ? 961 : 981);
    else
      x = m_ox + m_xo + (w == 23 ? 988 : 929);
    const int y = m_oy + m_yo + (b30 ? 39 : 32) * m_k;
    ++m_k;
    Add(iId, x, y, b30);
  }
  // A place on the bottom row at x (the exit button one unit higher).
  void Row(int iId, int x, bool b30 = false) {
    Add(iId, x, m_oy + (iId == MENUBUTTON_EXIT ? 730 : 731), b30);
  }
  // A button with its own place and size, and its look's origin.
  void Place(int iId, int x, int y, int w, int h, int iSrcX, int iSrcY) {
    m_buttons.push_back({iId, x, y, w, h, iSrcX, iSrcY, KindOf(iId).pfnCallback, MYBUTTONENABLE_ENABLED});
  }
  std::vector<SMenuBarButton> Take() { return std::move(m_buttons); }

  const int m_ox, m_oy;

 private:
  void Add(int iId, int x, int y, bool b30) {
    const SBarButtonKind& kind = KindOf(iId);
    if (b30)
      Place(iId, x, y, kind.iWidth30, kind.iHeight30, kind.iSrc30X, kind.iSrc30Y);
    else
      Place(iId, x, y, kind.iWidth, kind.iHeight, kind.iSrcX, kind.iSrcY);
  }

  const int m_xo, m_yo;
  int m_k = 1;
  std::vector<SMenuBarButton> m_buttons;
};

// The configuration's flags as the layout counts them (1 shown, 0 not) and its counts.
struct SBarFlags {
  explicit SBarFlags(const CHostConfig& c)
      : C(c.bShowComputerButton),
        F(c.bShowFaultsButton),
        M(c.bShowMonitoringButton),
        E(c.bShowEWorkPointButton),
        T(c.bShowTechDocButton),
        P(c.bShowPauseButton),
        B(c.bShowBackButton),
        H(c.bHideMapButton),
        D(c.bHideHelpAndMapButtons),
        G(c.bForceShowDiagram),
        Q(c.iShowButtons30x30 != 0),
        N1(c.iShowCustom1Button82x26),
        N2(c.iShowCustom2Button82x26),
        N3(c.iShowCustom3Button82x26),
        N9(c.iShowCustom9Button82x26),
        S(c.iShowStatusButton82x26),
        R(c.iShowRecordsButton82x26) {}
  const int C, F, M, E, T, P, B, H, D, G;
  const bool Q;
  const int N1, N2, N3, N9, S, R;
};

// The custom buttons of a column, then the status and records buttons at the bottom left.
void AddColumnCustomButtons(CBarBuilder& b, const SBarFlags& f) {
  if (f.N9) b.Column(MENUBUTTON_CUSTOM9);
  if (f.N3) b.Column(MENUBUTTON_CUSTOM3);
  if (f.N2) b.Column(MENUBUTTON_CUSTOM2);
  if (f.N1) b.Column(MENUBUTTON_CUSTOM1);
  if (f.S) b.Row(MENUBUTTON_STATUS, 12);
  if (f.R) b.Row(MENUBUTTON_RECORDS, 12 + 91 * f.S);
}

// The custom buttons of a row, right to left from xRight, then the status and records buttons.
void AddRowCustomButtons(CBarBuilder& b, const SBarFlags& f, int xRight) {
  if (f.N9) b.Row(MENUBUTTON_CUSTOM9, xRight);
  if (f.N3) b.Row(MENUBUTTON_CUSTOM3, xRight - 91 * f.N9);
  if (f.N2) b.Row(MENUBUTTON_CUSTOM2, xRight - 91 * (f.N3 + f.N9));
  if (f.N1) b.Row(MENUBUTTON_CUSTOM1, xRight - 91 * (f.N2 + f.N3 + f.N9));
  if (f.S) b.Row(MENUBUTTON_STATUS, 12);
  if (f.R) b.Row(MENUBUTTON_RECORDS, 12 + 91 * f.S);
}

// The small buttons of a column from the faults button to the pause button.
void AddColumnSmallButtons(CBarBuilder& b, const SBarFlags& f) {
  if (f.F) b.Column(MENUBUTTON_FAULTS);
  if (f.M) b.Column(MENUBUTTON_MONITORING);
  if (f.E) b.Column(MENUBUTTON_WORK_POINT);
  if (f.T) b.Column(MENUBUTTON_TECH_DOCS);
  if (f.P && !f.Q) b.Column(MENUBUTTON_PAUSE);
}

void LayOutColumnSingleMonitor(CBarBuilder& b, const SBarFlags& f) {
  b.Column(MENUBUTTON_ZOOM_OUT);
  if (f.D ? f.G : (!f.H && !f.Q)) b.Column(MENUBUTTON_MAP_WINDOW);
  if (f.C && !f.Q) b.Column(MENUBUTTON_IAS);
  AddColumnSmallButtons(b, f);
  AddColumnCustomButtons(b, f);
  b.Row(MENUBUTTON_EXIT, b.m_ox + 930);
  if (f.Q && !f.D && !f.H) b.Column(MENUBUTTON_MAP_WINDOW, true);
  if (f.Q && f.C) b.Column(MENUBUTTON_IAS, true);
  if (f.Q && f.P) b.Column(MENUBUTTON_PAUSE, true);
}

void LayOutRowSingleMonitor(CBarBuilder& b, const SBarFlags& f) {
  const int ox = b.m_ox;
  const int K = f.B + f.P + f.T + f.F + f.E + f.M + f.C + (1 - f.H);
  if (!f.D && !f.H && !f.Q) b.Row(MENUBUTTON_MAP_WINDOW, ox + 898);
  // A map button that can be neither seen nor clicked: its checked state stands for the map
  // window that bForceShowDiagram keeps open.
  if (f.D && f.G && !f.Q) b.Place(MENUBUTTON_MAP_WINDOW, -1, -1, 0, 0, 0, 0);
  if (f.C && !f.Q) b.Row(MENUBUTTON_IAS, ox + 866 + 32 * f.H);
  if (!f.Q) b.Row(MENUBUTTON_EXIT, ox + 930);
  const int x0 = ox + 930 - 32 * (f.C + 2 - f.H);
  if (f.F) b.Row(MENUBUTTON_FAULTS, x0);
  if (f.M) b.Row(MENUBUTTON_MONITORING, x0 - 32 * f.F);
  if (f.E) b.Row(MENUBUTTON_WORK_POINT, x0 - 32 * (f.M + f.F));
  if (f.T) b.Row(MENUBUTTON_TECH_DOCS, x0 - 32 * (f.E + f.M + f.F));
  if (f.P && !f.Q) b.Row(MENUBUTTON_PAUSE, x0 - 32 * (f.T + f.E + f.M + f.F));
  if (f.B && !f.Q) b.Row(MENUBUTTON_BACK, x0 - 32 * (f.P + f.T + f.E + f.M + f.F));
  AddRowCustomButtons(b, f, ox + 839 - 32 * K);
  if (f.Q) b.Row(MENUBUTTON_EXIT, ox + 930, true);
  if (f.Q && !f.D && !f.H) b.Row(MENUBUTTON_MAP_WINDOW, ox + 870, true);
  if (f.Q && f.C) b.Row(MENUBUTTON_IAS, ox + 810 + 60 * f.H, true);
  if (f.Q && f.P) b.Row(MENUBUTTON_PAUSE, ox + 770 + 60 * f.H, true);
  if (f.Q && f.B) b.Row(MENUBUTTON_BACK, ox + 730 + 60 * f.H, true);
}

void LayOutColumnWithoutExit(CBarBuilder& b, const SBarFlags& f) {
  b.Column(MENUBUTTON_ZOOM_OUT);
  if (f.C && !f.Q) b.Column(MENUBUTTON_IAS);
  AddColumnSmallButtons(b, f);
  AddColumnCustomButtons(b, f);
  if (f.Q && f.C) b.Column(MENUBUTTON_IAS, true);
  if (f.Q && f.P) b.Column(MENUBUTTON_PAUSE, true);
  if (f.Q && f.B) b.Column(MENUBUTTON_BACK, true);
}

void LayOutRowWithoutExit(CBarBuilder& b, const SBarFlags& f) {
  const int ox = b.m_ox;
  const int K = f.F + f.P + f.T + f.E + f.M + f.C - f.H;
  if (f.C && !f.Q) b.Row(MENUBUTTON_IAS, ox + 988);
  if (f.M) b.Row(MENUBUTTON_MONITORING, ox + 988 - 32 * f.C);
  if (f.E) b.Row(MENUBUTTON_WORK_POINT, ox + 988 - 32 * (f.M + f.C));
  if (f.T) b.Row(MENUBUTTON_TECH_DOCS, ox + 988 - 32 * (f.E + f.M + f.C));
  if (f.P && !f.Q) b.Row(MENUBUTTON_PAUSE, ox + 988 - 32 * (f.T + f.E + f.M + f.C));
  if (f.F) b.Row(MENUBUTTON_FAULTS, ox + 930 - 32 * (f.P + f.T + f.E + f.M + f.C));
  AddRowCustomButtons(b, f, ox + 930 - 32 * K);
  if (f.Q && f.C) b.Row(MENUBUTTON_IAS, ox + 968, true);
  if (f.Q && f.P) b.Row(MENUBUTTON_PAUSE, ox + 928, true);
  if (f.Q && f.B) b.Row(MENUBUTTON_BACK, ox + 888, true);
}

void LayOutRowWithExit(CBarBuilder& b, const SBarFlags& f) {
  const int ox = b.m_ox;
  // The technical-documents button is not counted: the custom buttons keep their places.
  const int K = f.F + f.P + f.E + f.M + f.C + 1 - f.H;
  b.Row(MENUBUTTON_EXIT, ox + 930);
  if (f.C) b.Row(MENUBUTTON_IAS, ox + 866);
  if (f.F) b.Row(MENUBUTTON_FAULTS, ox + 866 - 32 * f.C);
  if (f.M) b.Row(MENUBUTTON_MONITORING, ox + 866 - 32 * (f.C + f.F));
  if (f.E) b.Row(MENUBUTTON_WORK_POINT, ox + 866 - 32 * (f.M + f.C + f.F));
  if (f.T) b.Row(MENUBUTTON_TECH_DOCS, ox + 866 - 32 * (f.E + f.M + f.C + f.F));
  if (f.P && !f.Q) b.Row(MENUBUTTON_PAUSE, ox + 866 - 32 * (f.T + f.E + f.M + f.C + f.F));
  AddRowCustomButtons(b, f, ox + 839 - 32 * K);
  if (f.Q && f.P) b.Row(MENUBUTTON_PAUSE, ox + 770 + 60 * f.H, true);
}

}  // namespace

SMenuBarOffsets ComputeMenuBarOffsets(int iUI4kScale_ManualSetup, int W, int H, int iUIScale) {
  SMenuBarOffsets o = {W - 1024, H - 768, iUIScale};
  int N = iUI4kScale_ManualSetup;
  if (N == -1) return o;
  // A negative factor other than -1 would turn the bar inside out: it counts as automatic.
  if (N < 0) N = 0;
  if (N == 0) {
    if (W >= 3840 && H >= 2160) o = {W / 2 - 1024, H / 2 - 768, 2};
    if (W >= 7680 && H >= 4320) o = {W / 4 - 1024, H / 4 - 768, 4};
    return o;
  }
  return {W / N - 1024, H / N - 768, N};
}

int ChooseMenuBarArrangement(const CHostConfig& c) {
  if (!c.bMultiMonitorsSet) return c.bShowZoomOutButton ? 1 : 2;
  if (c.bHideRightExitButton) return c.bShowZoomOutButton ? 3 : 4;
  return 5;
}

std::vector<SMenuBarButton> LayOutMenuBar(const CHostConfig& c, int ox, int oy) {
  const SBarFlags f(c);
  CBarBuilder b(c, ox, oy);
  switch (ChooseMenuBarArrangement(c)) {
    case 1:
      LayOutColumnSingleMonitor(b, f);
      break;
    case 2:
      LayOutRowSingleMonitor(b, f);
      break;
    case 3:
      LayOutColumnWithoutExit(b, f);
      break;
    case 4:
      LayOutRowWithoutExit(b, f);
      break;
    default:
      LayOutRowWithExit(b, f);
      break;
  }
  return b.Take();
}

std::vector<SMenuBarButton> LayOutAboutPanel(int ox, int oy) {
  const int a = ox / 2, y = oy / 2 + 251;
  std::vector<SMenuBarButton> pieces;
  auto Piece = [&](int x, int w) {
    pieces.push_back({MENUBUTTON_ABOUT, x, y, w, 248, 0, 264, nullptr, MYBUTTONENABLE_SHOWN});
  };
  Piece(a, 100);
  Piece(a + 100, 721);
  Piece(a + 821, 100);
  Piece(a + 921, 103);
  for (int j = 0; a - j > 0; j += 100) Piece(a + 1024 + j, std::min(100, a - j));
  for (int j = 0; a - j > 0; j += 100) Piece(j, std::min(100, a - j));
  return pieces;
}
