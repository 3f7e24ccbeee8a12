// Application state and commands live here.
