"""Host message 6002: the list of the network's systems."""

from host_layer import handler
from host_session import names_of_systems

handler(6002)(names_of_systems(6002))
