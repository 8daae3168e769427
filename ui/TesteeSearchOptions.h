// How a page opens the testee search dialog: the options the Data, Export
// and Import pages ask for through their services; the dialog (admin/ui)
// follows them.
#pragma once

namespace qel {

struct CTesteeSearchOptions {
  bool treeFilter = false;  // offers the two "<- Filter tree" buttons
  bool marking = false;     // check boxes; OK needs a marked testee
  bool selectOne = false;   // "Testee Id selected"; OK needs a selected testee
};

}  // namespace qel
