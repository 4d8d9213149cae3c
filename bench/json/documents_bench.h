#pragma once

namespace bench {

// On the public documents every other reader gives the records ours gives, those are not empty,
// and both writers' texts read back to them; a fault is printed.
bool DocumentsAgree();

}  // namespace bench
