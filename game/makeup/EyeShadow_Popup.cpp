/*
 * Turns the shared paint pop-up into the eye-shadow one with a table of settings and a closing
 * report. The constructor hands kStyle to PaintPopup, which does the building, the touches and the
 * snapshot. After Done the base tries to write the picture and then calls reportToChair(), which
 * passes the result to the chair. That report reads eyelashSprite without a check, which holds
 * because hasLipLayers is false here and the base then creates the sprite.
 */
#include "game/makeup/EyeShadow_Popup.hpp"

#include "engine/scene/Sprite.hpp"

#include "game/makeup/Phase8.hpp"
#include "game/toolkit/FormattedString.hpp"

// clang-format off
const PaintPopupStyle EyeShadow_Popup::kStyle{
    /* screenName */          "Ostrevane : EyeShadow_Popup",
    /* faceFile */            "P5_EP_face.png",
    /* facePoint */           {587, 456},
    /* faceFromCentre */      false,
    /* hasLipLayers */        false,
    /* brushZ */              -20,
    /* patternPoint */        {620, 474},
    /* maskTextureZ */        5,
    /* maskFile */            "P5_EP_eyeShadow_1.png",
    /* maskPoint */           {629, 477},
    /* maskDrawsFrame */      false,
    /* hintPoints */          {{{294.15f + 150, 694.7f - 150}, {408.96f + 150, 785.55f - 150},
                                {479.84f + 150, 732.64f - 150}, {602.64f + 150, 773.57f - 150}}},
    /* categoryCount */       4,
    /* categoryButtonPoints */{{{220, 600}, {220, 485}, {220, 365}, {220, 250}}},
    /* activeButtons */       {{"P5_EP_button_1_1.png", "P5_LP_button2_1.png", "P5_LP_button3_1.png", "P5_LP_button4_1.png"}},
    /* inactiveButtons */     {{"P5_EP_button_1_0.png", "P5_LP_button2_0.png", "P5_LP_button3_0.png", "P5_LP_button4_0.png"}},
    /* brushColour1 */        {255, 89, 163},
    /* brushColour2 */        {255, 101, 101},
    /* patternRestScale */    0.8f,
    /* patternPulseScale */   0.9f,
    /* tapSound */            "Tap Button.mp3",
    /* colourTapAlsoButtonSound */ false,
    /* colourLine */          "select the unique shade of eye shadow.mp3",
    /* patternLine */         nullptr,
    /* openingHold */         1.0f,
    /* startLine */           nullptr,
    /* brushStartBox */       {345, 810, 245, 660},
    /* brushBox */            {345, 810, 245, 660},
    /* stickerBox */          {390, 785, 275, 635},
    /* stickerBase */         {390, 275},
    /* stickerSpan */         {395, 360},
    /* stickerZ */            6,
    /* pickedStickerZ */      7,
    /* pickedStickerBlinks */ false,
    /* fileName */            "eyeShadowIMG.png",  // not an asset: the picture written to the writable folder
};
// clang-format on

namespace {

constexpr const char* kClosedEyesDefault = "P5_Character_9.png";
// Eyelash item 3 gives "P5_Character_93.png"; item 0 has no number and uses the default file
// above.
constexpr const char* kClosedEyesPattern = "P5_Character_9%d.png";
constexpr int kClosedEyesPiece = 9;

}  // namespace

EyeShadow_Popup::EyeShadow_Popup() : PaintPopup(kStyle) {}

// With `saved` false, showPicture() leaves both eyelids as they were, while the eyelash colour and
// the closed eyes are still updated.
void EyeShadow_Popup::reportToChair(Phase8* chair, bool saved)
{
    chair->popupBackdrop->setOpacity(0);
    for (engine::Sprite* eyelid : {chair->eyeShadowPaintLeft, chair->eyeShadowPaintRight})
        showPicture(eyelid, saved);
    // The colour is read from the sprite, so it is the black set at building until an eyelash item
    // is tapped.
    chair->eyeShadowChange(eyelashSprite->getColor());
    chair->characterPieces[kClosedEyesPiece]->setTexture(
        eyelashIndex == 0 ? std::string(kClosedEyesDefault)
                          : getFormatedString(kClosedEyesPattern, eyelashIndex));
}
