#include "app/bindings.h"
#include "ui/toolkit.h"

void BindParamCallbacks() {}
