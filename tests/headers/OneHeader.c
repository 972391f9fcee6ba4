/* One public header on its own: it needs nothing that its caller has to include first. */
#include QV_HEADER

/* A translation unit may not be empty in C. */
typedef int qvheader_nonempty;
