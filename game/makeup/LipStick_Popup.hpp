#pragma once
// The lipstick paint pop-up of the makeup chair: the paint pop-up with three categories
// (colour, sticker, pattern) and the lip layers under and over the paint. Its Done shows
// "lipIMG.png" on the chair's lips and reports (Phase8::Change).

#include "game/makeup/PaintPopup.hpp"

class LipStick_Popup : public PaintPopup {
  public:
    LipStick_Popup();
    // Its differences from the eye-shadow pop-up.
    static const PaintPopupStyle kStyle;

  protected:
    void reportToChair(Phase8* chair, bool saved) override;
};
