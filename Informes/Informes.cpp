#include "Informes/Informes.h"
