#pragma once
// The eye-shadow paint pop-up of the makeup chair: the paint pop-up with four categories
// (colour, sticker, pattern, eyelash colour). Its Done shows "eyeShadowIMG.png" on both eyelids
// of the chair, reports the eyelash colour (Phase8::eyeShadowChange) and gives the chair's
// closed eyes the chosen eyelash image.

#include "game/makeup/PaintPopup.hpp"

class EyeShadow_Popup : public PaintPopup {
  public:
    EyeShadow_Popup();
    // Its differences from the lipstick pop-up.
    static const PaintPopupStyle kStyle;

  protected:
    void reportToChair(Phase8* chair, bool saved) override;
};
