// Test control of the file writer; only tests include this.
#pragma once

namespace impexp {

// While true, the writer acts as on a file system that makes no file without a name and reserves no
// space: a new file has a hidden name beside the target until it takes the target's, and a file
// written in place has the part beyond its earlier end written first.
void pretendPlainFileSystemForTesting(bool plain);

// Called in every in-place write once the new content's room is taken, before the content changes;
// null for none.
void onInPlaceRoomReservedForTesting(void (*hook)());

}  // namespace impexp
