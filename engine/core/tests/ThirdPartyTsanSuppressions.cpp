// Reports of uninstrumented system libraries are left to them.
#include "testsupport/ThirdPartyTsanSuppressions.h"
