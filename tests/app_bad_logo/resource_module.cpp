// A module of resources only: the tests load it for its templates, icon and
// picture and never call into it.
