// SPDX-License-Identifier: MIT
#pragma once

// Everything a window of these programs uses.
#include "classes.h"
#include "forms.h"
#include "grids.h"
#include "stdctrls.h"
#include "sysutils.h"
