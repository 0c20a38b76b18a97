/*
 * Registers the component with the fields and methods of the shared list.
 */
#include "aircombat/WeaponController.h"

DH_COMPONENT(WeaponController) { WeaponList::Reflect(t); }
