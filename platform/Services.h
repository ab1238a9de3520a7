// The outside world as the app sees it: one interface per service, chosen by app/.
#pragma once

#include <memory>

struct Services {};
