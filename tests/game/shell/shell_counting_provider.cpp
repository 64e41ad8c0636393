/*
 * Registers the counting ads provider so scene text can name it.
 */
#include "shell_fixture.h"

PLAT_REGISTER(CountingAdsProvider);
