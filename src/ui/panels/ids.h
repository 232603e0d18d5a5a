// Identifiers of the 17 panels (their resource numbers) and of every control.
// Control identifiers are unique over all panels: resource number * 100 + n.
#pragma once

enum PanelResource : int {
    CALIBP1 = 1,
    CALIBP2 = 2,
    COLBIGP = 3,
    DATAP = 4,
    GRAPHP = 5,
    GRPBIGP = 6,
    INTERFACEP = 7,
    MAINP = 8,
    P3SIDESVIEW = 9,
    PARAP1 = 10,
    PARAP2 = 11,
    PASSWORDP = 12,
    RECP = 13,
    TAP = 14,
    TEACHP1 = 15,
    TEACHP2 = 16,
    TTP = 17,
};

#include "ui/panels/calibp1.h"
#include "ui/panels/calibp2.h"
#include "ui/panels/colbigp.h"
#include "ui/panels/datap.h"
#include "ui/panels/graphp.h"
#include "ui/panels/grpbigp.h"
#include "ui/panels/interfacep.h"
#include "ui/panels/mainp.h"
#include "ui/panels/p3sidesview.h"
#include "ui/panels/parap1.h"
#include "ui/panels/parap2.h"
#include "ui/panels/passwordp.h"
#include "ui/panels/recp.h"
#include "ui/panels/tap.h"
#include "ui/panels/teachp1.h"
#include "ui/panels/teachp2.h"
#include "ui/panels/ttp.h"
