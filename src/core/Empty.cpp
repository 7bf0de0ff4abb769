// Keeps a subsystem library non-empty before it has code of its own.
