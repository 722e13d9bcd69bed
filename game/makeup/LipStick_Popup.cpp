#include "game/makeup/LipStick_Popup.hpp"

#include "engine/scene/Sprite.hpp"

#include "game/makeup/Phase8.hpp"

// clang-format off
const PaintPopupStyle LipStick_Popup::kStyle{
    /* screenName */          "Ostrevane : LipStick_Popup",
    /* faceFile */            "P5_LP_face.png",
    /* facePoint */           {10, 45},
    /* faceFromCentre */      true,
    /* hasLipLayers */        true,
    /* brushZ */              0,
    /* patternPoint */        {590, 430},
    /* maskTextureZ */        4,
    /* maskFile */            "P5_LP_lip_1.png",
    /* maskPoint */           {589, 374 + 47},
    /* maskDrawsFrame */      true,
    /* hintPoints */          {{{256.21f + 100, 631.8f - 150}, {358.04f + 100, 681.72f - 150},
                                {418.94f + 100, 589.87f - 150}, {587.67f + 100, 666.75f - 150}}},
    /* categoryCount */       3,
    /* categoryButtonPoints */{{{220, 666 - 90}, {220, 523 - 90}, {220, 371 - 90}, {0, 0}}},
    /* activeButtons */       {{"P5_LP_button1_1.png", "P5_LP_button2_1.png", "P5_LP_button3_1.png", nullptr}},
    /* inactiveButtons */     {{"P5_LP_button1_0.png", "P5_LP_button2_0.png", "P5_LP_button3_0.png", nullptr}},
    /* brushColour1 */        {230, 12, 120},
    /* brushColour2 */        {255, 27, 28},
    /* patternRestScale */    1.0f,
    /* patternPulseScale */   1.1f,
    /* tapSound */            "main panel tap.mp3",
    /* colourTapAlsoButtonSound */ true,
    /* colourLine */          "Choose the proper one.mp3",
    /* patternLine */         "Select a beautiful design.mp3",
    /* openingHold */         1.5f,
    /* startLine */           "select a nice shade.mp3",
    /* brushStartBox */       {298, 883.39f, 257, 664.59f},
    /* brushBox */            {350, 825, 270, 630},
    /* stickerBox */          {298, 883.39f, 257, 664.59f},
    /* stickerBase */         {480, 370},
    /* stickerSpan */         {200, 120},
    /* stickerZ */            2,
    /* pickedStickerZ */      3,
    /* pickedStickerBlinks */ true,
    /* fileName */            "lipIMG.png",  // not an asset: the picture written to the writable folder
};
// clang-format on

LipStick_Popup::LipStick_Popup() : PaintPopup(kStyle) {}

void LipStick_Popup::reportToChair(Phase8* chair, bool saved)
{
    chair->popupBackdrop->setOpacity(0);
    showPicture(chair->lipPaintLayer, saved);
    chair->Change();
}
