/* A shared object that says when some loader maps it: placed where the
   managed runtime would look for an assembly's compiled image, it shows
   whether the runtime opened it. */
#include <stdlib.h>

__attribute__((constructor)) static void NoteMapped(void)
{
    setenv("ARDYN_IMAGE_PROBE_MAPPED", "1", 1);
}
