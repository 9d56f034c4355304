#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests, in a folder of its own:
#   test-postgres.sh start DIR   makes it (initdb, a self-signed certificate made for this run)
#                                on first use, starts it listening on 127.0.0.1 only, and writes
#                                DIR/postgres.env, which the tests read
#   test-postgres.sh stop DIR    stops it (the folder stays, to start again)
# No system service is involved. PostgreSQL refuses to run as root, so as root the server runs
# as the postgres user.
set -euo pipefail

command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: test-postgres.sh start|stop DIR" >&2
  exit 2
fi
bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ]; then
  echo "test-postgres: PostgreSQL 15 is not installed (postgresql-15)" >&2
  exit 1
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
data="$dir/data"

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

if [ "$command" = stop ]; then
  if [ -f "$data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null
  fi
  exit 0
fi
if [ "$command" != start ]; then
  echo "usage: test-postgres.sh start|stop DIR" >&2
  exit 2
fi

if [ ! -f "$dir/postgres.env" ]; then
  rm -rf "$data" "$dir/run"
  mkdir -p "$dir/run"
  # A free port: the first one from 55432 on where nothing answers.
  port=55432
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    port=$((port + 1))
  done
  password=$(openssl rand -hex 24)
  superpassword=$(openssl rand -hex 24)
  # The certificate names this machine as the clients reach it; sslmode=verify-full checks it
  # against itself as the root.
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/server.key" -out "$dir/server.crt" 2>/dev/null
  printf '%s\n' "$superpassword" >"$dir/superuser.pw"
  chmod 600 "$dir/server.key" "$dir/superuser.pw"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir" "$dir/run" "$dir/server.key" "$dir/superuser.pw"
  fi
  as_server "$bin/initdb" -D "$data" -U postgres --pwfile="$dir/superuser.pw" -E UTF8 \
    --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 -N >"$dir/initdb.log"
  rm -f "$dir/superuser.pw"
  cat >>"$data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir/run'
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
max_connections = 200
EOF
  as_server "$bin/pg_ctl" -D "$data" -l "$dir/server.log" -w start >/dev/null
  # The tests' role may create their databases, nothing more.
  as_server "$bin/psql" -q -h "$dir/run" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
    -v pw="$password" -f - >/dev/null <<'SQL'
CREATE ROLE quenda_test LOGIN CREATEDB PASSWORD :'pw';
SQL
  umask 077
  cat >"$dir/postgres.env" <<EOF
QUENDA_TEST_PG_HOST=localhost
QUENDA_TEST_PG_PORT=$port
QUENDA_TEST_PG_USER=quenda_test
QUENDA_TEST_PG_PASSWORD=$password
QUENDA_TEST_PG_ROOTCERT=$dir/server.crt
EOF
elif ! as_server "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  as_server "$bin/pg_ctl" -D "$data" -l "$dir/server.log" -w start >/dev/null
fi
echo "test-postgres: PostgreSQL listening on 127.0.0.1:$(sed -n 's/^QUENDA_TEST_PG_PORT=//p' "$dir/postgres.env") (data in $data)"
