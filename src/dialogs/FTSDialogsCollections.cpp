/*
 * Moves the field enumerator one index at a time and reads the field at the current index.
 */
#include "FTSDialogsCollections.h"

bool TConfigurableDialogEditsEnumerator::MoveNext() {
    if (index_ >= edits_.Count()) return false;
    return ++index_ < edits_.Count();
}

TConfigurableDialogEdit& TConfigurableDialogEditsEnumerator::Current() const { return edits_.Items(index_); }
