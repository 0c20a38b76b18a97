#pragma once
// An aircraft's weapon list (see WeaponList).
#include "aircombat/WeaponList.h"

class WeaponController final : public WeaponList {
};
