// What a writer did: the three results the save command tells apart.
#pragma once

enum class WriteResult { written, declined, failed };
