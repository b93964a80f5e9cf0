/*
 * Turns a whole count into percent text: 7 gives "7%".
 */
#include "screens/meta/records_text.h"

namespace castaway::records {

std::string combo100(int count) {
  return std::to_string(count) + "%";
}

}  // namespace castaway::records
