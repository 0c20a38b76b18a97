#pragma once
// The same hint as TextCamOn, on the trigger volumes around the drop targets.
#include "missions/TextCamOn.h"

class DropTriger : public TextCamOn {};
