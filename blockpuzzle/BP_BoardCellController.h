// Marks a board cell object as one: the board cell template carries it and nothing reads it.
#pragma once

#include "platform/Behaviour.h"

class BP_BoardCellController : public Behaviour {};
