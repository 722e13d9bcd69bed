#pragma once
// The four sun-burn care scenes as tables of their differences: the bride's back in full, the
// groom's back as its differences from the bride's, and the two fronts likewise.

#include "game/honeymoon/BurnCareView.hpp"

namespace BurnCareTables {

const BurnCareTable& brideBack();
const BurnCareTable& groomBack();
const BurnCareTable& brideFront();
const BurnCareTable& groomFront();

}  // namespace BurnCareTables
