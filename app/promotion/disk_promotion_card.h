// The promotion card of the main window (control 1114): one product of the
// maker's short catalogue at a time, with its band, name and tagline, a
// "learn more" link to the product's page and a row of seven small buttons
// (previous, four dots, next, pause/start).  It advances by itself every six
// seconds while the user is neither looking at it nor working in it.
//
// The main dialog creates it hidden with an empty rectangle; the page layout
// places and shows it.  Theme and DPI changes reach it through ApplyFonts,
// the interface language through SetLanguage.
#pragma once

#include <array>

#include "app/promotion/promotion_state.h"
#include "controls/button/button.h"
#include "framework/framework.h"

class DiskPromotionCard : public CWnd {
 public:
  static constexpr UINT_PTR PromotionRotationTimer = 1;
  static constexpr UINT kRotationIntervalMs = 6000;

  DiskPromotionCard() = default;
  ~DiskPromotionCard() override;

  // The card (not visible) with its eight buttons and their tooltip; starts
  // the rotation timer and shows the first product.  False when the card's
  // own window could not be made.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  void SetLanguage(bool english);
  // The Caption font at the card's DPI for every button, layout, repaint.
  void ApplyFonts();
  // Shows the product at position taken round the catalogue (-1 is the last).
  void ShowProduct(int position);
  void LayoutChildren();

  BOOL PreTranslateMessage(MSG* msg) override;

  int index() const { return m_state.index; }
  bool english() const { return m_state.english; }
  bool paused() const { return m_state.paused; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg void OnCommandRange(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  PromotionRotationFacts ReadRotationFacts() const;
  void ApplyCaptionFont();
  void OpenProductPage();

  // Declared so that destruction takes the tooltip first, then the
  // navigation buttons, then the learn-more button.
  Veltkit::CVeltButton m_learnMore;
  std::array<Veltkit::CVeltButton, 7> m_navigation;
  CToolTipCtrl m_toolTip;
  PromotionCardState m_state;
};
