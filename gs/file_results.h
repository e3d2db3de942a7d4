// What a writer did: the three results the save command tells apart.
#pragma once

namespace orvialst {

enum class WriteResult { written, declined, failed };

} // namespace orvialst
