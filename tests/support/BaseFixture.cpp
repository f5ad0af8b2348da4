#include "support/BaseFixture.h"
