# filled by the window work
