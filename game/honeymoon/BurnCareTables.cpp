// The four sun-burn care scenes' tables.

#include "game/honeymoon/BurnCareTables.hpp"

#include "game/honeymoon/HM_Burn_BoyFront.hpp"
#include "game/honeymoon/HM_Burn_GirlFront.hpp"
#include "game/honeymoon/HoneyMoonBeachCream1.hpp"

namespace {

using Guard = BurnCareTable::Guard;
using Compare = BurnCareTable::Compare;

// clang-format off
BurnCareTable makeBrideBack()
{
    // The base of all four tables: the groom's back and the bride's front start as copies of it,
    // and the groom's front as a copy of the bride's front. A value changed here reaches each
    // table that doesn't assign that field again. The phase rows set how long each tool is used.
    // Here the cream slot is hidden at 0 and gains 0.002 per counted move, so passing 0.9 takes
    // about 450 moves; the row then sets it to 1, and rubbing it down to 0.01 at 0.001 takes about
    // 990.
    return {
    .screenName = "TalvorinPart2 : HoneymoonBurnView",
    .background = "GirlBeachCream_Bg_Ipad.png",
    .skeletonJson = "beach cream girl_Back.json",
    .skeletonAtlas = "beach cream girl_Back.atlas",
    .skeletonPosition = {510, -20},
    .skeletonScale = 1.0f,
    .idleLoops = true,
    .heldIdle = nullptr,
    .hiddenSlots = {"Green_Body", nullptr, nullptr},
    .nextButtonY = 705,
    .toolZ = 5,
    .showerStart = {{902, 554}, true, 500},
    .showerAnchor = {0.7f, 0.3f},
    .creamStart = {{835, 615}, true, 500},
    .creamAnchor = {0.5f, 0.7f},
    .handStart = {535, -544},
    .creamStartImage = {"SunScreen11.png", false},
    .creamHeldImage = {"SunScreen%d0.png", true},
    .creamRestImage = {"SunScreen%d1.png", true},
    .entranceLine = nullptr,
    .entranceTarget = {902, 554},
    .waterWithEntrance = false,  // the chooser starts it as it closes
    .showerLine = nullptr,
    .rubLine = {"Rub it properly.mp3", "Rub it well.mp3"},
    .rubLineAfterRubSound = false,
    .toolsWaitForActions = false,
    .phases = {{
        // steps per counted move                         guard             end slot      compare         threshold, or below   set at the end                                            tool burst
        {{{{"Red_body", -0.002}, {nullptr, 0}}},           Guard::None,      "Red_body",   Compare::Below,  0.7,  nullptr, 0, {{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}}},        true, {510, 230}},
        {{{{"Green_Body", 0.002}, {nullptr, 0}}},          Guard::BelowOne,  "Green_Body", Compare::Above,  0.9,  nullptr, 0, {{{"Green_Body", 1}, {"Red_body", 1}, {nullptr, 0}}}, true, {790, 230}},
        {{{{"Green_Body", -0.001}, {"Red_body", -0.001}}}, Guard::AboveZero, "Green_Body", Compare::AtMost, 0.01, nullptr, 0, {{{"Green_Body", 0}, {"Red_body", 0}, {nullptr, 0}}}, true, {510, 230}},
    }},
    .rests = {{
        {{900, 400}, 1.0f, true},   // shower
        {{835, 615}, 0.3f, true},   // bottle
        {{535, 244}, 0.3f, false},  // hand
    }},
    .showerAway = {2400, 400},
    .creamIn = {900, 550},
    .creamInLine = {"wow! Waterproof sun screen, apply it.mp3", "wow! Sun screen.mp3"},
    .clearVoiceAtShowerEnd = false,
    .creamAway = {2400, 550},
    .handIn = {520, 200},
    .handAway = {520, -400},
    .completionAfterHandLeaves = true,
    .finishDelay = 1.7f,
    .nextScene = &HM_Burn_GirlFront::createScene,
    };
}
// clang-format on

// The groom's back: the bride's but for these rows.
BurnCareTable makeGroomBack()
{
    // Works on its own copy, so the assignments below don't touch the bride's table. Fields not
    // named here, such as the tool positions and rests, stay as the bride's.
    BurnCareTable t = makeBrideBack();
    t.screenName = "TalvorinPart2 : HoneymoonBurnViewBoy";
    t.background = "BoyBeachCream_Bg_Ipad.png";
    t.skeletonJson = "beach cream boy_Back.json";
    t.skeletonAtlas = "beach cream boy_Back.atlas";
    // These names must match the skeleton's slots letter for letter, odd capitals included, and
    // the phase rows below must use the same ones. A slot that isn't found reads as alpha 0, which
    // would satisfy the first phase's test of below 0.7 on the first move.
    t.hiddenSlots = {"Back_Tshirt", "BAck_cream_body", nullptr};
    // clang-format off
    t.phases = {{
        {{{{"Back_body_red", -0.002}, {nullptr, 0}}},                Guard::None,      "Back_body_red",   Compare::Below,  0.7,  nullptr, 0, {{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}}},                  true, {510, 230}},
        {{{{"BAck_cream_body", 0.002}, {nullptr, 0}}},               Guard::BelowOne,  "BAck_cream_body", Compare::Above,  0.9,  nullptr, 0, {{{"BAck_cream_body", 1}, {"Back_body_red", 1}, {nullptr, 0}}}, true, {510, 230}},
        {{{{"BAck_cream_body", -0.001}, {"Back_body_red", -0.001}}}, Guard::AboveZero, "BAck_cream_body", Compare::AtMost, 0.01, nullptr, 0, {{{"BAck_cream_body", 0}, {"Back_body_red", 0}, {nullptr, 0}}}, true, {510, 230}},
    }};
    // clang-format on
    t.creamStartImage = {"AloeveraCream1.png", false};
    // With the flag false the file name is used as it stands, whatever sunscreen was chosen. All
    // three cream images need this, or the bride's numbered pictures would come back when the
    // bottle is taken or released.
    t.creamHeldImage = {"AloeveraCream2.png", false};
    t.creamRestImage = {"AloeveraCream1.png", false};
    // The water loop starts when the shower arrives, because no chooser starts it in this table.
    t.waterWithEntrance = true;
    // A tool can't be taken while an action still runs on it, so the player has to wait for the
    // entrance and for each hand-over to finish.
    t.toolsWaitForActions = true;
    t.showerLine = "use the shower.mp3";
    // With no second file the first is played each time, without a random draw.
    t.rubLine = {"spread it nicely.mp3", nullptr};
    t.rubLineAfterRubSound = true;
    // The shower's line leaves voiceId non-zero; this sets it back to 0 when the shower is done.
    t.clearVoiceAtShowerEnd = true;
    // Both entries are cleared, as one left over from the bride would still be played when the
    // bottle arrives.
    t.creamInLine = {nullptr, nullptr};
    t.nextScene = &HM_Burn_BoyFront::createScene;
    return t;
}

// The bride's front: the same tools on the front, no tool bursts, the shower coming in from the
// right with a line, the random idles, and at the end the choice of swimming or the sun bath.
BurnCareTable makeBrideFront()
{
    // Starts from the bride's back, not the groom's, so the numbered sunscreen images for the held
    // and resting bottle carry over.
    BurnCareTable t = makeBrideBack();
    t.screenName = "Talvorin : HM_Burn_GirlFront";
    t.skeletonJson = "beach cream girl.json";
    t.skeletonAtlas = "beach cream girl.atlas";
    t.skeletonPosition = {500, -35};
    t.skeletonScale = 1.7f;
    // Turns on the scheduled Character_Animation, which picks the next random move whenever the
    // animation track is empty.
    t.idleLoops = false;
    t.heldIdle = "Idle_eyeclose";
    t.hiddenSlots = {"mask", nullptr, nullptr};
    t.toolZ = 0;
    // Not scaled and with no offset, so the point is used exactly as given, far to the right of
    // the entrance target.
    t.showerStart = {{2400, 550}, false, 0};
    t.showerAnchor = {0.5f, 0.5f};
    t.creamStart = {{2400, 550}, false, 0};
    t.creamAnchor = {0.5f, 0.5f};
    t.handStart = {520, -400};
    // The number of the chosen bottle fills the pattern: bottle 2 gives SunScreen21.png.
    t.creamStartImage = {"SunScreen%d1.png", true};
    t.entranceLine = "face can't be left out, apply it on the face.mp3";
    t.entranceTarget = {900, 550};
    t.waterWithEntrance = true;
    // clang-format off
    t.phases = {{
        {{{{"injuris", -0.001}, {nullptr, 0}}},      Guard::None, "injuris", Compare::Below,  0.7,  nullptr,   0,   {{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}}},   false, {}},
        {{{{"mask", 0.002}, {"injuris", -0.001}}},   Guard::None, "mask",    Compare::Above,  0.9,  "injuris", 0.1, {{{"mask", 1}, {"injuris", 0}, {nullptr, 0}}}, false, {}},
        {{{{"mask", -0.001}, {nullptr, 0}}},         Guard::None, "mask",    Compare::AtMost, 0.01, nullptr,   0,   {{{"mask", 0}, {nullptr, 0}, {nullptr, 0}}},    false, {}},
    }};
    // Each rest point equals the place where the tool first arrives: entranceTarget, creamIn and
    // handIn. Moving one of those means moving its rest point too, or the tool settles elsewhere
    // after its first release.
    t.rests = {{
        {{900, 550}, 1.0f, true},  // shower
        {{900, 550}, 1.0f, true},  // bottle
        {{520, 200}, 1.0f, true},  // hand
    }};
    // clang-format on
    t.showerAway = {2400, 550};
    t.completionAfterHandLeaves = false;
    t.finishDelay = 1.0f;
    // A null here makes finishCare call onCareFinished after finishDelay instead of opening a
    // scene.
    t.nextScene = nullptr;  // the choice of swimming or the sun bath
    return t;
}

// The groom's front: the bride's front with the groom's files, slots and lines, and back to the
// beach hub at the end.
BurnCareTable makeGroomFront()
{
    // Two copies deep: what isn't assigned below comes from the bride's front, and what that
    // leaves alone comes from the bride's back.
    BurnCareTable t = makeBrideFront();
    t.screenName = "Talvorin : HM_Burn_BoyFront";
    t.background = "BoyBeachCream_Bg_Ipad.png";
    t.skeletonJson = "beach cream boy_Front.json";
    t.skeletonAtlas = "beach cream boy_Front.atlas";
    t.skeletonPosition = {555, -35};
    t.skeletonScale = 1.0f;
    t.heldIdle = nullptr;
    // Only Body_colour takes part in the phases below, where it has to start from 0; the other two
    // slots are just hidden.
    t.hiddenSlots = {"Body_colour", "Tshirt", "Layer 129 copy"};
    t.nextButtonY = 708;
    t.creamStartImage = {"AloeveraCream1.png", false};
    t.creamHeldImage = {"AloeveraCream2.png", false};
    t.creamRestImage = {"AloeveraCream1.png", false};
    // With no entrance line voiceId is still 0 when the shower is first taken, which is the
    // condition for the shower's own line to play.
    t.entranceLine = nullptr;
    t.showerLine = "use the shower.mp3";
    t.rubLine = {"spread it nicely.mp3", nullptr};
    // clang-format off
    t.phases = {{
        {{{{"Body_red2", -0.001}, {"Face_red2", -0.003}}},  Guard::None, "Body_red2",   Compare::Below,  0.7,  nullptr,     0,   {{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}}},                    false, {}},
        {{{{"Body_colour", 0.002}, {"Body_red2", -0.001}}}, Guard::None, "Body_colour", Compare::Above,  0.9,  "Body_red2", 0.1, {{{"Body_colour", 1}, {"Body_red2", 0}, {"Face_red2", 0}}}, false, {}},
        {{{{"Body_colour", -0.001}, {nullptr, 0}}},         Guard::None, "Body_colour", Compare::AtMost, 0.01, nullptr,     0,   {{{"Body_colour", 0}, {nullptr, 0}, {nullptr, 0}}},              false, {}},
    }};
    // clang-format on
    t.creamInLine = {nullptr, nullptr};
    t.finishDelay = 0.7f;
    // Replaces the null copied from the bride's front; without it this scene would end through
    // onCareFinished.
    t.nextScene = &HoneyMoonBeachCream1::createScene;
    return t;
}

}  // namespace

namespace BurnCareTables {

const BurnCareTable& brideBack()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // can be held by a scene. The language makes this first build safe against concurrent calls.
    static const BurnCareTable table = makeBrideBack();
    return table;
}

const BurnCareTable& groomBack()
{
    // A separate table, built from a fresh copy of the bride's values and not from the static
    // object above.
    static const BurnCareTable table = makeGroomBack();
    return table;
}

const BurnCareTable& brideFront()
{
    // Also built on first use, so no start-up order between source files matters for the scene
    // function it points to.
    static const BurnCareTable table = makeBrideFront();
    return table;
}

const BurnCareTable& groomFront()
{
    // The same reference comes back on each call; callers share one constant table and can't
    // change it through this reference.
    static const BurnCareTable table = makeGroomFront();
    return table;
}

}  // namespace BurnCareTables
