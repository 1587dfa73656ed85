# What a program folder takes from the source tree besides its data files:
# the folders TOLVAR_FILE_FOLDERS of every layer of its edition, copied in
# order, a later layer's file taking the place of an earlier one's of the
# same name. Edition 1 prints and explains less than edition 3: its own
# templates and help pages lie over edition 3's. The build and the tests'
# program folders both read this one description.
set(TOLVAR_FILE_FOLDERS Reports Help)
set(TOLVAR_FILE_LAYERS_3 install)
set(TOLVAR_FILE_LAYERS_1 install install/edition1)
