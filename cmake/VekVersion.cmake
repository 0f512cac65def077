# Version record of every program and library (filled in with the version-record reader).
include_guard(GLOBAL)
