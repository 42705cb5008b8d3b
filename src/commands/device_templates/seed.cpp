#include "commands/device_templates/seed.hpp"

namespace korvane::device_templates {

// The built-in catalogue arrives with the template library; until then there is nothing to store.
Status<> seed_builtin_templates(db::Database&) { return ok(); }

}  // namespace korvane::device_templates
