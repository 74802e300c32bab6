"""Prints the processor seconds that Pillow takes for a number of Lanczos resizes.

Arguments: mode, input width and height, output width and height, number of resizes.
"""

import random
import sys
import time

from PIL import Image

mode = sys.argv[1]
width, height, new_width, new_height, count = map(int, sys.argv[2:])
picture = Image.frombytes(mode, (width, height), random.randbytes(width * height * 4))

# The first resize is not timed: it takes the memory that the others reuse.
picture.resize((new_width, new_height), Image.Resampling.LANCZOS)
start = time.process_time()
for _ in range(count):
    picture.resize((new_width, new_height), Image.Resampling.LANCZOS)
print(time.process_time() - start)
