/*
 * Checks a number against the kind name table first, so a lookup never indexes outside it.
 */
#include "bridge/AndroidToolEnum.h"

bool IsAndroidToolEnum(int k) {
  return k >= 0 && static_cast<std::size_t>(k) < eng::EnumNames<AndroidToolEnum>::names.size();
}

std::string AndroidToolEnumName(int k) {
  return IsAndroidToolEnum(k) ? eng::EnumNames<AndroidToolEnum>::names[static_cast<std::size_t>(k)] : std::to_string(k);
}
