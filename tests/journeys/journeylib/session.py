"""A desktop's session manager for one journey: a small XSMP manager on libSM and libICE.

It listens on a local ICE socket of its own (named to the program by SESSION_MANAGER), registers the
clients that connect, keeps the properties they set (the restart command among them) and, when asked,
sends a save-yourself as a logout would: with shutdown and any interaction allowed. A client that asks
to interact is let; what it answers (the interaction's cancel flag, the save's success) is recorded, and
the logout goes on with a die or is called off with a shutdown-cancelled, as a session manager does.

libICE and libSM are not safe across threads: every call into them runs on the manager's own thread,
which the journey's requests reach through a queue and a wake-up pipe.
"""
import ctypes
import ctypes.util
import os
import queue
import select
import threading

from .tree import wait_for

SM_SAVE_BOTH = 2
SM_INTERACT_STYLE_NONE = 0
SM_INTERACT_STYLE_ANY = 2
SM_SAVE_LOCAL = 1

_ice = ctypes.CDLL(ctypes.util.find_library("ICE") or "libICE.so.6")
_sm = ctypes.CDLL(ctypes.util.find_library("SM") or "libSM.so.6")

_p = ctypes.c_void_p
_int = ctypes.c_int


class _SmPropValue(ctypes.Structure):
    _fields_ = [("length", _int), ("value", _p)]


class _SmProp(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("type", ctypes.c_char_p), ("num_vals", _int),
                ("vals", ctypes.POINTER(_SmPropValue))]


_RegisterClient = ctypes.CFUNCTYPE(_int, _p, _p, ctypes.c_char_p)
_InteractRequest = ctypes.CFUNCTYPE(None, _p, _p, _int)
_InteractDone = ctypes.CFUNCTYPE(None, _p, _p, _int)
_SaveYourselfRequest = ctypes.CFUNCTYPE(None, _p, _p, _int, _int, _int, _int, _int)
_SaveYourselfPhase2Request = ctypes.CFUNCTYPE(None, _p, _p)
_SaveYourselfDone = ctypes.CFUNCTYPE(None, _p, _p, _int)
_CloseConnection = ctypes.CFUNCTYPE(None, _p, _p, _int, ctypes.POINTER(ctypes.c_char_p))
_SetProperties = ctypes.CFUNCTYPE(None, _p, _p, _int, ctypes.POINTER(ctypes.POINTER(_SmProp)))
_DeleteProperties = ctypes.CFUNCTYPE(None, _p, _p, _int, ctypes.POINTER(ctypes.c_char_p))
_GetProperties = ctypes.CFUNCTYPE(None, _p, _p)


def _pair(fn_type):
    return type("_Cb", (ctypes.Structure,), {"_fields_": [("callback", fn_type), ("manager_data", _p)]})


class _SmsCallbacks(ctypes.Structure):
    _fields_ = [("register_client", _pair(_RegisterClient)), ("interact_request", _pair(_InteractRequest)),
                ("interact_done", _pair(_InteractDone)),
                ("save_yourself_request", _pair(_SaveYourselfRequest)),
                ("save_yourself_phase2_request", _pair(_SaveYourselfPhase2Request)),
                ("save_yourself_done", _pair(_SaveYourselfDone)), ("close_connection", _pair(_CloseConnection)),
                ("set_properties", _pair(_SetProperties)), ("delete_properties", _pair(_DeleteProperties)),
                ("get_properties", _pair(_GetProperties))]


_NewClient = ctypes.CFUNCTYPE(_int, _p, _p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(_SmsCallbacks),
                              ctypes.POINTER(ctypes.c_char_p))
_HostBasedAuth = ctypes.CFUNCTYPE(_int, ctypes.c_char_p)

_sm.SmsInitialize.argtypes = [ctypes.c_char_p, ctypes.c_char_p, _NewClient, _p, _HostBasedAuth, _int,
                              ctypes.c_char_p]
_sm.SmsGenerateClientID.restype = ctypes.c_void_p
_sm.SmsGenerateClientID.argtypes = [_p]
_sm.SmsRegisterClientReply.argtypes = [_p, ctypes.c_char_p]
_sm.SmsSaveYourself.argtypes = [_p, _int, _int, _int, _int]
_sm.SmsInteract.argtypes = [_p]
_sm.SmsDie.argtypes = [_p]
_sm.SmsShutdownCancelled.argtypes = [_p]
_sm.SmsSaveComplete.argtypes = [_p]
_sm.SmsSaveYourselfPhase2.argtypes = [_p]
_sm.SmsReturnProperties.argtypes = [_p, _int, _p]
_sm.SmsCleanUp.argtypes = [_p]
_sm.SmsGetIceConnection.restype = _p
_sm.SmsGetIceConnection.argtypes = [_p]
_ice.IceListenForConnections.argtypes = [ctypes.POINTER(_int), ctypes.POINTER(_p), _int, ctypes.c_char_p]
_ice.IceComposeNetworkIdList.restype = ctypes.c_void_p
_ice.IceComposeNetworkIdList.argtypes = [_int, _p]
_ice.IceGetListenConnectionNumber.argtypes = [_p]
_ice.IceSetHostBasedAuthProc.argtypes = [_p, _HostBasedAuth]
_ice.IceAcceptConnection.restype = _p
_ice.IceAcceptConnection.argtypes = [_p, ctypes.POINTER(_int)]
_ice.IceConnectionNumber.argtypes = [_p]
_ice.IceConnectionStatus.argtypes = [_p]
_ice.IceProcessMessages.argtypes = [_p, _p, _p]
_ice.IceCloseConnection.argtypes = [_p]
_ice.IceFreeListenObjs.argtypes = [_int, _p]
_ice._IceTransNoListen.argtypes = [ctypes.c_char_p]

# A client that ends without closing its connection (killed, or ended at once) is an I/O error to libICE,
# whose default handler would end the journey's own process: the manager only notes the client gone.
_IceIOErrorHandler = ctypes.CFUNCTYPE(None, _p)
_ice.IceSetIOErrorHandler.argtypes = [_IceIOErrorHandler]
_ice.IceSetIOErrorHandler.restype = _IceIOErrorHandler
_ignore_io_error = _IceIOErrorHandler(lambda _conn: None)
_ice.IceSetIOErrorHandler(_ignore_io_error)

ICE_CONNECT_PENDING, ICE_CONNECT_ACCEPTED = 0, 1
ICE_PROCESS_MESSAGES_IO_ERROR = 1
ICE_PROCESS_MESSAGES_CONNECTION_CLOSED = 2


class Client:
    """What the manager knows of one connected client."""

    def __init__(self, conn):
        self.conn = conn
        self.client_id = None
        self.properties = {}  # name -> list of values (bytes)
        self.events = []  # ("interact_request",), ("interact_done", cancel), ("save_done", success), ...
        self.closed = False
        self.logging_out = False  # a logout's save-yourself is under way
        self.cancelled = False  # the client called the logout off
        self.called_off = False  # the logout is to end as if another client had called it off

    def restart_command(self):
        return [v.decode("utf-8", "replace") for v in self.properties.get("RestartCommand", [])]


class SessionManager:
    def __init__(self, folder):
        self.folder = folder
        self.clients = []
        self._requests = queue.Queue()
        self._wake_read, self._wake_write = os.pipe()
        self._ice_conns = {}  # fd -> IceConn
        self._keep = []
        self._stopping = False
        # The ICE authority file is the journey's own: the user's is neither read nor written.
        self.iceauthority = os.path.join(folder, "ICEauthority")
        open(self.iceauthority, "a").close()
        os.environ["ICEAUTHORITY"] = self.iceauthority
        ready = threading.Event()
        self._thread = threading.Thread(target=self._run, args=(ready,), daemon=True)
        self._thread.start()
        ready.wait(10)
        if not getattr(self, "network_ids", None):
            raise RuntimeError("the session manager did not start: %s" % getattr(self, "error", "?"))

    def environment(self):
        return {"SESSION_MANAGER": self.network_ids, "ICEAUTHORITY": self.iceauthority}

    # ---- the journey's side ---------------------------------------------------------------------

    def wait_client(self, timeout=20.0, after=0):
        """The first client to register among those that connected after the first `after` ones."""
        return wait_for(lambda: next((c for c in self.clients[after:] if c.client_id), None),
                        "a client to register", timeout)

    def logout(self, client, called_off=False, interact=True):
        """Asks the client to save itself as a logout does: shutdown, any interaction (none without
        interact), not fast. With called_off the logout ends as if another client had cancelled it: no
        die once this one is done."""
        style = SM_INTERACT_STYLE_ANY if interact else SM_INTERACT_STYLE_NONE

        def send():
            client.logging_out, client.cancelled = True, False
            client.called_off = called_off
            client.events.append(("logout",))
            _sm.SmsSaveYourself(client.conn, SM_SAVE_BOTH, 1, style, 0)
        self._call(send)

    def since_logout(self, client):
        """What the manager saw from the client since the last logout began."""
        events = list(client.events)
        starts = [i for i, e in enumerate(events) if e == ("logout",)]
        return events[starts[-1] + 1:] if starts else events

    def checkpoint(self, client):
        """A save-yourself without shutdown or interaction, as a manager sends after registering."""
        def send():
            client.cancelled = False
            _sm.SmsSaveYourself(client.conn, SM_SAVE_LOCAL, 0, SM_INTERACT_STYLE_NONE, 0)
        self._call(send)

    def stop(self):
        self._stopping = True
        self._call(lambda: None)
        self._thread.join(5)

    def _call(self, fn):
        self._requests.put(fn)
        os.write(self._wake_write, b"x")

    # ---- the manager's thread -------------------------------------------------------------------

    def _client(self, conn):
        # The latest: a connection's handle may be reused once an earlier client has gone.
        return next(c for c in reversed(self.clients) if c.conn == conn)

    def _callbacks(self):
        def register(conn, _data, previous_id):
            client = self._client(conn)
            new_id = _sm.SmsGenerateClientID(conn)
            client.client_id = previous_id or ctypes.string_at(new_id)
            _sm.SmsRegisterClientReply(conn, client.client_id)
            return 1

        def interact_request(conn, _data, _dialog):
            self._client(conn).events.append(("interact_request",))
            _sm.SmsInteract(conn)

        def interact_done(conn, _data, cancel):
            client = self._client(conn)
            client.events.append(("interact_done", bool(cancel)))
            if cancel and client.logging_out:
                client.cancelled = True
                client.logging_out = False
                client.events.append(("shutdown_cancelled",))
                _sm.SmsShutdownCancelled(conn)

        def save_request(conn, _data, *_args):
            self._client(conn).events.append(("save_request",))

        def phase2(conn, _data):
            _sm.SmsSaveYourselfPhase2(conn)

        def save_done(conn, _data, success):
            client = self._client(conn)
            client.events.append(("save_done", bool(success)))
            if client.logging_out:
                client.logging_out = False
                if success and not client.called_off:
                    client.events.append(("die",))
                    _sm.SmsDie(conn)
                else:
                    client.events.append(("shutdown_cancelled",))
                    _sm.SmsShutdownCancelled(conn)
            elif not client.cancelled:
                _sm.SmsSaveComplete(conn)

        def close_connection(conn, _data, _count, _reasons):
            client = self._client(conn)
            client.closed = True
            client.events.append(("closed",))
            ice = _sm.SmsGetIceConnection(conn)
            _sm.SmsCleanUp(conn)
            if ice:
                for fd, c in list(self._ice_conns.items()):
                    if c == ice:
                        del self._ice_conns[fd]
                _ice.IceCloseConnection(ice)

        def set_properties(conn, _data, count, props):
            client = self._client(conn)
            for i in range(count):
                prop = props[i].contents
                values = [ctypes.string_at(prop.vals[k].value, prop.vals[k].length) for k in range(prop.num_vals)]
                client.properties[prop.name.decode()] = values

        def delete_properties(conn, _data, count, names):
            client = self._client(conn)
            for i in range(count):
                client.properties.pop(names[i].decode(), None)

        def get_properties(conn, _data):
            _sm.SmsReturnProperties(conn, 0, None)

        return [_RegisterClient(register), _InteractRequest(interact_request), _InteractDone(interact_done),
                _SaveYourselfRequest(save_request), _SaveYourselfPhase2Request(phase2),
                _SaveYourselfDone(save_done), _CloseConnection(close_connection), _SetProperties(set_properties),
                _DeleteProperties(delete_properties), _GetProperties(get_properties)]

    def _run(self, ready):
        error = ctypes.create_string_buffer(256)
        functions = self._callbacks()
        self._keep.extend(functions)

        def new_client(conn, _data, mask, callbacks, _failure):
            self.clients.append(Client(conn))
            mask[0] = (1 << 10) - 1
            for i, (name, _type) in enumerate(_SmsCallbacks._fields_):
                pair = getattr(callbacks.contents, name)
                pair.callback = functions[i]
                pair.manager_data = None
            return 1

        allow = _HostBasedAuth(lambda _host: 1)
        new_client_fn = _NewClient(new_client)
        self._keep.extend([allow, new_client_fn])
        if not _sm.SmsInitialize(b"nubo-journey", b"1.0", new_client_fn, None, allow, 256, error):
            self.error = error.value
            ready.set()
            return
        # Only local sockets: nothing listens on the network.
        for transport in (b"tcp", b"inet", b"inet6"):
            _ice._IceTransNoListen(transport)
        count = _int(0)
        listen = _p()
        if not _ice.IceListenForConnections(ctypes.byref(count), ctypes.byref(listen), 256, error):
            self.error = error.value
            ready.set()
            return
        objs = ctypes.cast(listen, ctypes.POINTER(_p))
        listeners = {}
        for i in range(count.value):
            _ice.IceSetHostBasedAuthProc(objs[i], allow)
            listeners[_ice.IceGetListenConnectionNumber(objs[i])] = objs[i]
        ids = _ice.IceComposeNetworkIdList(count.value, listen)
        self.network_ids = ctypes.string_at(ids).decode()
        ready.set()
        while not self._stopping:
            fds = [self._wake_read] + list(listeners) + list(self._ice_conns)
            readable, _, _ = select.select(fds, [], [], 1.0)
            for fd in readable:
                if fd == self._wake_read:
                    os.read(fd, 64)
                    while not self._requests.empty():
                        self._requests.get()()
                elif fd in listeners:
                    self._accept(listeners[fd])
                elif fd in self._ice_conns:
                    status = _ice.IceProcessMessages(self._ice_conns[fd], None, None)
                    if status in (ICE_PROCESS_MESSAGES_IO_ERROR, ICE_PROCESS_MESSAGES_CONNECTION_CLOSED):
                        conn = self._ice_conns.pop(fd, None)
                        for client in self.clients:
                            if not client.closed and _sm.SmsGetIceConnection(client.conn) == conn:
                                client.closed = True
                        if status == ICE_PROCESS_MESSAGES_IO_ERROR and conn:
                            _ice.IceCloseConnection(conn)
        for conn in self._ice_conns.values():
            _ice.IceCloseConnection(conn)
        _ice.IceFreeListenObjs(count.value, listen)

    def _accept(self, listener):
        status = _int(0)
        conn = _ice.IceAcceptConnection(listener, ctypes.byref(status))
        if not conn:
            return
        # The connection's set-up runs on its messages; the loop carries it on once it is readable.
        while _ice.IceConnectionStatus(conn) == ICE_CONNECT_PENDING:
            r, _, _ = select.select([_ice.IceConnectionNumber(conn)], [], [], 5.0)
            if not r or _ice.IceProcessMessages(conn, None, None) != 0:
                break
        if _ice.IceConnectionStatus(conn) == ICE_CONNECT_ACCEPTED:
            self._ice_conns[_ice.IceConnectionNumber(conn)] = conn
        else:
            _ice.IceCloseConnection(conn)
